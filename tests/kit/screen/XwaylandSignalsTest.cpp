// Any one of the marks Xwayland leaves is enough to tell it apart; a server with none of them,
// or with names and models that only look alike, is not Xwayland.
#include <gtest/gtest.h>

#include <x11/XwaylandSignals.h>

namespace {

struct SignalsCase {
	const char* name;
	kit::XServerSignals signals;
	bool xwayland;
};

// Found by GoogleTest through the argument's type, so that a failure names the case.
void PrintTo(const SignalsCase& c, std::ostream* out)
{
	*out << c.name;
}

// Needs no set-up: the verdict depends on the signals passed in and on no running server.
class XwaylandSignals : public ::testing::TestWithParam<SignalsCase> {};

TEST_P(XwaylandSignals, TellXwaylandApart)
{
	EXPECT_EQ(kit::is_xwayland(GetParam().signals), GetParam().xwayland);
}

// This helper and the three after it set one signal and leave the others at their defaults, so a
// case that expects true proves that this mark is enough by itself.
kit::XServerSignals outputs(std::vector<std::string> names)
{
	kit::XServerSignals signals;
	signals.outputNames = std::move(names);
	return signals;
}

kit::XServerSignals emulation()
{
	kit::XServerSignals signals;
	signals.randrEmulation = true;
	return signals;
}

kit::XServerSignals model(const char* name)
{
	kit::XServerSignals signals;
	signals.vidModeModel = name;
	return signals;
}

kit::XServerSignals extension()
{
	kit::XServerSignals signals;
	signals.xwaylandExtension = true;
	return signals;
}

// An output counts when its whole name is XWAYLAND in capitals followed by digits alone:
// XWAYLAND12 does, XWAYLAND0A and xwayland0 do not. One such name among several is enough. The
// model must match as a whole, so XWAYLAND2 is refused there.
INSTANTIATE_TEST_SUITE_P(Servers, XwaylandSignals,
	::testing::Values(SignalsCase{"OutputNames", outputs({"XWAYLAND0"}), true},
		SignalsCase{"OneOfSeveralOutputs", outputs({"DUMMY0", "XWAYLAND12"}), true},
		SignalsCase{"RandREmulation", emulation(), true},
		SignalsCase{"VidModeModel", model("XWAYLAND"), true},
		SignalsCase{"Extension", extension(), true},
		SignalsCase{"XorgWithTheDummyDriver", outputs({"DUMMY0", "DUMMY1"}), false},
		SignalsCase{"XorgWithAPanel",
			[] {
				// The lambda is called on the spot, because this case needs two signals at once:
				// ordinary outputs and a model that is filled in but is not Xwayland's.
				kit::XServerSignals signals = outputs({"eDP-1", "HDMI-1"});
				signals.vidModeModel = "Unknown";
				return signals;
			}(),
			false},
		SignalsCase{"NoOutputs", {}, false},
		SignalsCase{"PrefixWithoutNumber", outputs({"XWAYLAND"}), false},
		SignalsCase{"PrefixWithMore", outputs({"XWAYLAND-1", "XWAYLAND0A", "xwayland0"}), false},
		SignalsCase{"ModelThatOnlyStartsAlike", model("XWAYLAND2"), false}),
	[](const ::testing::TestParamInfo<SignalsCase>& info) { return info.param.name; });

}  // namespace
