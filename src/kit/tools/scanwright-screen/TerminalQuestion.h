// The question of a trial, asked on a terminal with a countdown:
//   Keep this mode? [y/N] (reverting in 6 s)
// the count rewritten in place every second.
#pragma once

enum class AnswerKind {
	kKeep,  // "y" (or "yes", in any case) and Enter
	kRevert,  // any other line
	kTimeout,  // no line before the count reached 0
	kClosed,  // the terminal went away (hung up, end of input)
	kSignal,  // an ending signal arrived meanwhile
};

struct Answer {
	AnswerKind kind = AnswerKind::kRevert;
	int signal = 0;  // for kSignal
};

// Asks on `terminal` for at most `seconds` seconds. `signals` is the reading end of a pipe
// that carries the number of each signal caught, as one byte.
Answer ask_to_keep(int terminal, int signals, int seconds);

// The first signal noted on `signals` and not yet read, or 0; does not wait.
int pending_signal(int signals);
