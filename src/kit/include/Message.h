// A message: a 32-bit code and a few named, typed fields.
#pragma once

#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

#include <string>
#include <vector>

namespace kit {
struct MessageStamp;
}

class BMessage {
public:
	BMessage() = default;
	explicit BMessage(uint32 what_);
	BMessage(const BMessage& other);
	BMessage& operator=(const BMessage& other);
	// The fields move with the message; `other` is left empty.
	BMessage(BMessage&& other) noexcept;
	BMessage& operator=(BMessage&& other) noexcept;
	~BMessage();

	status_t AddInt32(const char* name, int32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddFloat(const char* name, float value);
	status_t AddBool(const char* name, bool value);
	status_t AddPoint(const char* name, BPoint value);
	status_t AddRect(const char* name, BRect value);
	status_t AddString(const char* name, const char* value);
	status_t AddString(const char* name, const std::string& value);

	// Each Find returns B_NAME_NOT_FOUND when no field has the name, B_BAD_TYPE when it has
	// another type, B_BAD_INDEX past the last value of the field.
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindPoint(const char* name, BPoint* value) const;
	status_t FindRect(const char* name, BRect* value) const;
	status_t FindString(const char* name, const char** value) const;
	status_t FindString(const char* name, std::string* value) const;

	// Convenience getters that give `fallback` when the field is missing.
	int32 GetInt32(const char* name, int32 fallback) const;
	bool GetBool(const char* name, bool fallback) const;

	bool HasField(const char* name) const;
	int32 CountFields() const;
	status_t RemoveName(const char* name);
	status_t MakeEmpty();
	bool IsEmpty() const;

	uint32 what = 0;

private:
	friend struct kit::MessageStamp;

	struct Field;
	std::vector<Field>* fFields = nullptr;
	// Kit-internal: the modal era of the person's input this message is or asks for (see
	// ModalGate.h); 0 for every other message.
	uint64 fModalEra = 0;
};
