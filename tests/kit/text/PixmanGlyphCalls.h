// How often cairo has composited glyphs itself in this process: the calls into pixman's glyph
// cache that cairo's image compositor makes, once when it creates the cache and at every string
// it draws. The test binary defines those two functions, which puts its definitions before
// pixman's for every library, counts each call and passes it on to pixman.
#pragma once

namespace pixman_glyph_calls {

int CacheCreations();
int Compositions();

}  // namespace pixman_glyph_calls
