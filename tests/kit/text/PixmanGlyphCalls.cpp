/*
 * Stands in front of two pixman functions: each adds to an atomic counter, then forwards to
 * pixman's own definition, and the accessors read the counters.
 */
#include "PixmanGlyphCalls.h"

#include <pixman.h>

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>

namespace {

std::atomic<int> gCacheCreations{0};
std::atomic<int> gCompositions{0};

template <typename Function>
Function Pixmans(const char* name)
{
	// RTLD_NEXT searches the libraries after this binary. An ordinary lookup could find the
	// function defined here, which would then call itself without end.
	auto* function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
	if (function == nullptr)
		std::abort();
	return function;
}

}  // namespace

pixman_glyph_cache_t* pixman_glyph_cache_create()
{
	// A static local, so the lookup runs once, even when threads race to the first call.
	static const auto pixmans = Pixmans<pixman_glyph_cache_t* (*)()>("pixman_glyph_cache_create");
	gCacheCreations++;
	return pixmans();
}

void pixman_glyph_cache_freeze(pixman_glyph_cache_t* cache)
{
	static const auto pixmans =
		Pixmans<void (*)(pixman_glyph_cache_t*)>("pixman_glyph_cache_freeze");
	gCompositions++;
	pixmans(cache);
}

namespace pixman_glyph_calls {

int CacheCreations()
{
	return gCacheCreations.load();
}

int Compositions()
{
	return gCompositions.load();
}

}  // namespace pixman_glyph_calls
