/* The code the dynamic loader and every call into a shared library run first: the loader calls
   .init at start, and each first call of a library function goes through its .plt entry. Placed
   before .text, they share the pages of the start-up functions that src/startup.order puts at the
   front of .text, instead of bringing in the pages at its far end. */
SECTIONS {
	.init : { KEEP(*(SORT_NONE(.init))) }
	.plt : { *(.plt) *(.iplt) }
	.fini : { KEEP(*(SORT_NONE(.fini))) }
} INSERT BEFORE .text;
