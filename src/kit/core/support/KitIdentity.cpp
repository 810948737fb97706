/*
 * Formats a message in two passes, one to measure it and one to fill a string of that size, then
 * prints it after the program's name.
 */
#include "KitIdentity.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kit {

void print_warning(const char* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	va_list measuring;
	// Measuring uses up its argument list, so the second pass needs its own.
	va_copy(measuring, arguments);
	const int length = vsnprintf(nullptr, 0, format, measuring);
	va_end(measuring);
	if (length < 0) {
		va_end(arguments);
		return;
	}
	std::string text(static_cast<size_t>(length), '\0');
	vsnprintf(text.data(), text.size() + 1, format, arguments);
	va_end(arguments);
	fprintf(stderr, "%s: %s", kAppName, text.c_str());
}

}  // namespace kit
