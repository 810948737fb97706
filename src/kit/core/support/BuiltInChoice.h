// Kit-internal: how the kit picks one of the implementations built into it (a display backend, a
// screen driver): a table of named candidates, the preferred ones first, looked up by the name
// an environment variable gives or, without one, by who is preferred here.
#pragma once

#include <cstring>
#include <memory>
#include <span>
#include <string>

namespace kit {

template <typename T>
struct BuiltInCandidate {
	const char* name;
	// Null when the candidate cannot start here (an X11 one without an X server).
	std::unique_ptr<T> (*create)();
	// Whether this candidate is taken when no name is asked for.
	bool (*preferred)();
};

inline bool always_preferred()
{
	return true;
}

inline bool never_preferred()
{
	return false;
}

// The candidate called `name`, or null when there is none of that name.
template <typename T>
const BuiltInCandidate<T>* find_candidate(std::span<const BuiltInCandidate<T>> table,
	const char* name)
{
	for (const BuiltInCandidate<T>& candidate : table) {
		if (std::strcmp(candidate.name, name) == 0)
			return &candidate;
	}
	return nullptr;
}

// The first preferred candidate, or null when none is.
template <typename T>
const BuiltInCandidate<T>* preferred_candidate(std::span<const BuiltInCandidate<T>> table)
{
	for (const BuiltInCandidate<T>& candidate : table) {
		if (candidate.preferred())
			return &candidate;
	}
	return nullptr;
}

// "x11, headless": the names in the table's order.
template <typename T>
std::string candidate_names(std::span<const BuiltInCandidate<T>> table)
{
	std::string names;
	for (const BuiltInCandidate<T>& candidate : table) {
		if (!names.empty())
			names += ", ";
		names += candidate.name;
	}
	return names;
}

}  // namespace kit
