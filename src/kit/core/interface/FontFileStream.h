// Kit-internal: the stream through which FreeType reads a font file. FreeType reads a face a
// table or a glyph at a time and keeps only what it needs; opened by name it would map the whole
// file instead, and every glyph the program touches would then bring the file's pages around it
// into the process. Most of its reads are of a few bytes (the table directory, an entry of the
// glyph index, a glyph's header), so small reads are served from a few small blocks of the file
// read once each; larger ones go straight to the file.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace kit {

// A stream over `file` for FT_Open_Face, or null when the file cannot be opened. Like the face
// read through it, it is used by one thread at a time.
FT_Stream OpenFontFileStream(const std::string& file);
// Closes a stream that no face took.
void CloseFontFileStream(FT_Stream stream);

}  // namespace kit
