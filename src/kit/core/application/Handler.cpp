#include <Handler.h>

#include <cstdlib>
#include <cstring>

BHandler::BHandler(const char* name)
{
	SetName(name);
}

BHandler::~BHandler()
{
	free(fName);
}

// A message that no handler understands is dropped.
void BHandler::MessageReceived(BMessage*)
{
}

const char* BHandler::Name() const
{
	return fName;
}

void BHandler::SetName(const char* name)
{
	free(fName);
	fName = name != nullptr ? strdup(name) : nullptr;
}
