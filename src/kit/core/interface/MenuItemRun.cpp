/*
 * Builds a run item's default message from its command; the caller owns it.
 */
#include <MenuItemRun.h>

#include <Message.h>

BMenuItemRun::~BMenuItemRun() = default;

BMessage* BMenuItemRun::CreateMessage(int32 index) const
{
	return new BMessage(Command(index));
}
