// The one table `make bench` prints: a row per figure, with the peer's figure and the ratio
// where there is a peer, and the target.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TableRow {
	std::string figure;
	std::string unit;
	double ours = 0;
	std::optional<double> peer;
	std::string peerName;
	// "ratio <= 1.0", "<= 1 ms", ...; empty when the figure is only reported.
	std::string target;
	// Whether the target is met; none when there is no target.
	std::optional<bool> met;
};

void print_rows(const std::vector<TableRow>& rows);
