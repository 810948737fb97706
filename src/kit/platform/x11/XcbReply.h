// xcb's replies, and the blocks made from them, are freed with free().
#pragma once

#include <cstdlib>
#include <memory>

namespace kit {

struct FreeBlock {
	void operator()(void* block) const { std::free(block); }
};

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, FreeBlock>;

}  // namespace kit
