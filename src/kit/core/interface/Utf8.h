// Kit-internal: the few UTF-8 operations that text editing and measuring need.
#pragma once

#include <SupportDefs.h>

#include <string>
#include <string_view>

namespace kit {

// `text` with every byte that does not begin a well-formed sequence replaced by U+FFFD, so that
// cairo (which refuses malformed text) can measure and draw anything a person pastes.
std::string ValidUtf8(std::string_view text);

// Byte offsets of the character boundaries around `offset` (clamped to the text): the start of
// the next character, the start of the previous one, and `offset` moved back onto a boundary.
int32 NextCharacter(std::string_view text, int32 offset);
int32 PreviousCharacter(std::string_view text, int32 offset);
int32 CharacterStart(std::string_view text, int32 offset);

}  // namespace kit
