/*
 * Checks and walks UTF-8 text held as plain bytes. Repair runs a strict decoder over the text one
 * sequence at a time, while the functions that move between characters only ask whether a byte
 * continues a character, so they also give an answer on malformed text. Both movers first bring
 * their offset onto a boundary through CharacterStart.
 */
#include "Utf8.h"

#include <algorithm>

namespace kit {
namespace {

bool IsContinuation(unsigned char byte)
{
	return (byte & 0xc0) == 0x80;
}

// Length of the well-formed sequence at `at`, or 0 when the bytes there are malformed
// (stray continuation, overlong form, surrogate, beyond U+10FFFF, or cut short).
size_t SequenceLength(std::string_view text, size_t at)
{
	const auto lead = static_cast<unsigned char>(text[at]);
	size_t length = 0;
	uint32 minimum = 0;
	uint32 code = 0;
	if (lead < 0x80)
		return 1;
	if ((lead & 0xe0) == 0xc0) {
		length = 2;
		minimum = 0x80;
		code = lead & 0x1f;
	} else if ((lead & 0xf0) == 0xe0) {
		length = 3;
		minimum = 0x800;
		code = lead & 0x0f;
	} else if ((lead & 0xf8) == 0xf0) {
		length = 4;
		minimum = 0x10000;
		code = lead & 0x07;
	} else {
		return 0;
	}
	if (at + length > text.size())
		return 0;
	for (size_t i = 1; i < length; i++) {
		const auto byte = static_cast<unsigned char>(text[at + i]);
		if (!IsContinuation(byte))
			return 0;
		code = (code << 6) | (byte & 0x3f);
	}
	// The minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80 and so refused.
	if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
		return 0;
	return length;
}

}  // namespace

std::string ValidUtf8(std::string_view text)
{
	std::string result;
	result.reserve(text.size());
	for (size_t at = 0; at < text.size();) {
		size_t length = SequenceLength(text, at);
		if (length == 0) {
			result += "\xef\xbf\xbd";
			// One byte is skipped, not the length the lead announced, so good text after a broken
			// lead survives: E2 41 becomes U+FFFD followed by "A".
			at++;
		} else {
			result.append(text.substr(at, length));
			at += length;
		}
	}
	return result;
}

int32 CharacterStart(std::string_view text, int32 offset)
{
	auto at = static_cast<size_t>(std::clamp<int32>(offset, 0, static_cast<int32>(text.size())));
	// An offset at the very end has no byte to test and is a boundary already.
	while (at > 0 && at < text.size() && IsContinuation(static_cast<unsigned char>(text[at])))
		at--;
	return static_cast<int32>(at);
}

int32 NextCharacter(std::string_view text, int32 offset)
{
	auto at = static_cast<size_t>(CharacterStart(text, offset));
	if (at >= text.size())
		return static_cast<int32>(text.size());
	at++;
	while (at < text.size() && IsContinuation(static_cast<unsigned char>(text[at])))
		at++;
	return static_cast<int32>(at);
}

int32 PreviousCharacter(std::string_view text, int32 offset)
{
	auto at = static_cast<size_t>(CharacterStart(text, offset));
	if (at == 0)
		return 0;
	at--;
	while (at > 0 && IsContinuation(static_cast<unsigned char>(text[at])))
		at--;
	return static_cast<int32>(at);
}

}  // namespace kit
