#include "ModalGate.h"

#include <atomic>

namespace kit {
namespace {

std::atomic<uint64> sEra{1};
std::atomic<int32> sUp{0};

}  // namespace

uint64 ModalGate::Era()
{
	return sEra.load();
}

bool ModalGate::Up()
{
	return sUp.load() > 0;
}

void ModalGate::Opened()
{
	// Up before the new era: input stamped in between carries the old era and is dropped too.
	sUp.fetch_add(1);
	sEra.fetch_add(1);
}

void ModalGate::Closed()
{
	sUp.fetch_sub(1);
}

bool ModalGate::Admits(const BMessage& message)
{
	const uint64 era = MessageStamp::Era(message);
	return era == 0 || (!Up() && era == Era());
}

}  // namespace kit
