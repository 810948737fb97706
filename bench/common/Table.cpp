/*
 * Prints each figure as one fixed-width line, with the peer, ratio and verdict columns left blank
 * where there is nothing to show.
 */
#include "Table.h"

#include <cstdio>

void print_rows(const std::vector<TableRow>& rows)
{
	for (const TableRow& row : rows) {
		char peer[64] = "";
		char ratio[32] = "";
		if (row.peer) {
			std::snprintf(peer, sizeof peer, "%.3f %s", *row.peer, row.peerName.c_str());
			// A peer figure of zero is still printed, but without a ratio, which would divide by
			// it.
			if (*row.peer != 0)
				std::snprintf(ratio, sizeof ratio, "%.2f", row.ours / *row.peer);
		}
		const char* verdict = !row.met ? "" : *row.met ? "met" : "MISSED";
		std::printf("%-44s %12.3f %-6s %-22s %7s  %-16s %s\n", row.figure.c_str(), row.ours,
			row.unit.c_str(), peer, ratio, row.target.c_str(), verdict);
	}
	std::fflush(stdout);
}
