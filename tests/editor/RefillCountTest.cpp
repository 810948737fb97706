// How many recomputations a refill causes: the countdown must outlast exactly these.
#include "editor/Refill.h"

#include <gtest/gtest.h>

namespace {

const refill_texts k640{"31.500", "640", "480", "120", "16", "64", "16", "1", "3"};

// Takes its texts by value, so k640 stays as it is and calls can be nested to change two fields.
refill_texts with(refill_texts texts, int32 field, const char* text)
{
	texts[field] = text;
	return texts;
}

TEST(RefillCount, CountsTheReportsOfEachReplacement)
{
	// A replaced text counts two and a text put into an empty field one: 9 x 2 = 18, 17 with one
	// field empty, 9 with all empty. An X or Y above 3000 adds two more, so both together give 22.
	const struct {
		const char* what;
		refill_texts before;
		refill_texts after;
		int32 recomputations;
	} cases[] = {
		{"nine non-empty texts replaced", k640, k640, 18},
		{"one field was empty", with(k640, kSH1Field, ""), k640, 17},
		{"every field was empty", refill_texts{}, k640, 9},
		{"X above the limit", k640, with(k640, kXField, "4000"), 20},
		{"X and Y above the limit", k640, with(with(k640, kXField, "4000"), kYField, "3001"), 22},
		{"X at the limit", k640, with(k640, kXField, "3000"), 18},
		{"SH1 above 3000 is not limited", k640, with(k640, kSH1Field, "4000"), 18},
	};
	for (const auto& c : cases)
		EXPECT_EQ(refill_recomputations(c.before, c.after), c.recomputations) << c.what;
}

}  // namespace
