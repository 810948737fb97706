/*
 * Stores values under names, each name holding a list of values of one type in the order they were
 * added. The typed Add and Find methods are thin: they settle the type and the index, and the
 * templates add_value, find_value and copy_value do the lookup and the checks. The field list is a
 * heap vector created by the first add, so code here must expect a null pointer for a message
 * without fields. Copying duplicates the list, while moving hands over the pointer.
 */
#include <Message.h>

#include <variant>

namespace {

using Value = std::variant<int32, int64, float, bool, BPoint, BRect, std::string>;

// The type code of each alternative of Value, in the same order.
constexpr type_code kTypeCodes[] = {
	B_INT32_TYPE,
	B_INT64_TYPE,
	B_FLOAT_TYPE,
	B_BOOL_TYPE,
	B_POINT_TYPE,
	B_RECT_TYPE,
	B_STRING_TYPE,
};

}  // namespace

// All of `values` hold the alternative that `type` stands for: add_value refuses any other, and
// find_value relies on it when it calls std::get.
struct BMessage::Field {
	std::string name;
	type_code type = 0;
	std::vector<Value> values;
};

namespace {

template <typename T>
constexpr type_code type_of()
{
	// The position of T in Value picks the code, so bool, at index 3, gives B_BOOL_TYPE. A type
	// added to one list must be added at the same place in the other.
	return kTypeCodes[Value(std::in_place_type<T>).index()];
}

}  // namespace

BMessage::BMessage(uint32 what_)
	: what(what_)
{
}

BMessage::BMessage(const BMessage& other)
	: what(other.what),
	  fModalEra(other.fModalEra)
{
	// Each message deletes its own list, so two must not share one.
	if (other.fFields != nullptr)
		fFields = new std::vector<Field>(*other.fFields);
}

BMessage& BMessage::operator=(const BMessage& other)
{
	// Without this test, MakeEmpty would delete the very list that is to be copied.
	if (this == &other)
		return *this;
	what = other.what;
	fModalEra = other.fModalEra;
	MakeEmpty();
	if (other.fFields != nullptr)
		fFields = new std::vector<Field>(*other.fFields);
	return *this;
}

BMessage::BMessage(BMessage&& other) noexcept
	: what(other.what),
	  fFields(other.fFields),
	  fModalEra(other.fModalEra)
{
	// The list now belongs to this message; the other is left empty and its destructor deletes
	// nothing.
	other.fFields = nullptr;
}

BMessage& BMessage::operator=(BMessage&& other) noexcept
{
	// Moving a message onto itself would otherwise delete its fields and leave it empty.
	if (this == &other)
		return *this;
	what = other.what;
	fModalEra = other.fModalEra;
	MakeEmpty();
	fFields = other.fFields;
	other.fFields = nullptr;
	return *this;
}

BMessage::~BMessage()
{
	delete fFields;
}

// The helpers take the field list as a template parameter because its element type is private.

// Finds the field called `name`, or null.
template <typename Fields>
static auto* find_field(Fields* fields, const char* name)
{
	// A typed null, so that every return gives the same type for `auto` to deduce.
	typename Fields::value_type* found = nullptr;
	if (fields == nullptr || name == nullptr)
		return found;
	for (auto& field : *fields) {
		if (field.name == name)
			return &field;
	}
	return found;
}

// The list pointer is taken by reference so that the first add can store a new list in the
// message.
template <typename T, typename Fields>
static status_t add_value(Fields*& fields, const char* name, T value)
{
	if (name == nullptr || name[0] == '\0')
		return B_BAD_VALUE;
	if (auto* field = find_field(fields, name)) {
		// The first value fixes the type of its name: after an int32 called "x", adding a float
		// called "x" fails and leaves the message as it was.
		if (field->type != type_of<T>())
			return B_BAD_TYPE;
		field->values.emplace_back(std::move(value));
		return B_OK;
	}
	if (fields == nullptr)
		fields = new Fields;
	fields->push_back({name, type_of<T>(), {Value(std::move(value))}});
	return B_OK;
}

template <typename T, typename Fields>
static status_t find_value(Fields* fields, const char* name, int32 index, const T** value)
{
	auto* field = find_field(fields, name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (field->type != type_of<T>())
		return B_BAD_TYPE;
	// With two values stored, indexes 0 and 1 are found, while 2 and -1 give B_BAD_INDEX.
	if (index < 0 || static_cast<size_t>(index) >= field->values.size())
		return B_BAD_INDEX;
	*value = &std::get<T>(field->values[index]);
	return B_OK;
}

template <typename T, typename Fields>
static status_t copy_value(Fields* fields, const char* name, int32 index, T* value)
{
	if (value == nullptr)
		return B_BAD_VALUE;
	const T* found = nullptr;
	status_t status = find_value(fields, name, index, &found);
	// The caller's variable keeps its old content when the lookup fails.
	if (status == B_OK)
		*value = *found;
	return status;
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
	// The type of `value` selects the stored type and its code, here and in the other Add methods.
	return add_value(fFields, name, value);
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
	return add_value(fFields, name, value);
}

status_t BMessage::AddFloat(const char* name, float value)
{
	return add_value(fFields, name, value);
}

status_t BMessage::AddBool(const char* name, bool value)
{
	return add_value(fFields, name, value);
}

status_t BMessage::AddPoint(const char* name, BPoint value)
{
	return add_value(fFields, name, value);
}

status_t BMessage::AddRect(const char* name, BRect value)
{
	return add_value(fFields, name, value);
}

status_t BMessage::AddString(const char* name, const char* value)
{
	if (value == nullptr)
		return B_BAD_VALUE;
	return add_value(fFields, name, std::string(value));
}

status_t BMessage::AddString(const char* name, const std::string& value)
{
	return add_value(fFields, name, value);
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
	// Without an index, the first value added under the name is meant.
	return copy_value(fFields, name, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	return copy_value(fFields, name, index, value);
}

status_t BMessage::FindInt64(const char* name, int64* value) const
{
	return copy_value(fFields, name, 0, value);
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
	return copy_value(fFields, name, 0, value);
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
	return copy_value(fFields, name, 0, value);
}

status_t BMessage::FindPoint(const char* name, BPoint* value) const
{
	return copy_value(fFields, name, 0, value);
}

status_t BMessage::FindRect(const char* name, BRect* value) const
{
	return copy_value(fFields, name, 0, value);
}

// The text stays valid until the message is changed or destroyed.
status_t BMessage::FindString(const char* name, const char** value) const
{
	if (value == nullptr)
		return B_BAD_VALUE;
	// This uses find_value rather than copy_value because the returned text must belong to the
	// stored string, not to a local copy that ends with this call.
	const std::string* found = nullptr;
	status_t status = find_value(fFields, name, 0, &found);
	if (status == B_OK)
		*value = found->c_str();
	return status;
}

status_t BMessage::FindString(const char* name, std::string* value) const
{
	return copy_value(fFields, name, 0, value);
}

int32 BMessage::GetInt32(const char* name, int32 fallback) const
{
	int32 value = fallback;
	// A field of another type counts as missing: an int64 under this name gives the fallback, not
	// a converted number.
	return FindInt32(name, &value) == B_OK ? value : fallback;
}

bool BMessage::GetBool(const char* name, bool fallback) const
{
	bool value = fallback;
	return FindBool(name, &value) == B_OK ? value : fallback;
}

bool BMessage::HasField(const char* name) const
{
	return find_field(fFields, name) != nullptr;
}

int32 BMessage::CountFields() const
{
	// Counts names, not values: three numbers added under one name make one field.
	return fFields == nullptr ? 0 : static_cast<int32>(fFields->size());
}

status_t BMessage::RemoveName(const char* name)
{
	Field* field = find_field(fFields, name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// The pointer difference is the field's index, 2 for the third field. All values under the
	// name go with it, and pointers to later fields no longer hold.
	fFields->erase(fFields->begin() + (field - fFields->data()));
	return B_OK;
}

status_t BMessage::MakeEmpty()
{
	delete fFields;
	// The null tells add_value to create a new list and keeps the destructor from deleting this
	// one again. `what` is left as it is.
	fFields = nullptr;
	return B_OK;
}

bool BMessage::IsEmpty() const
{
	// The count decides, not the pointer, since RemoveName can leave a list that exists but has no
	// fields.
	return CountFields() == 0;
}
