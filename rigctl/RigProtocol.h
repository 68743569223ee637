#pragma once
// The rig-control protocol of hamlib's rigctld ("NET rigctl", model 2 in
// hamlib's clients), the subset a receiver needs, without sockets: one
// command line in, the reply text out, against a RigTarget.
//
// Commands (short and long forms; arguments separated by blanks):
//   f  \get_freq              the frequency in Hz
//   F  \set_freq FREQ         FREQ in Hz (a decimal number)
//   m  \get_mode              two lines: the mode and the passband in Hz
//   M  \set_mode MODE PB      MODE AM FM WFM USB LSB CW SAM; PB in Hz,
//                             0 the mode's normal width, -1 unchanged
//   l  \get_level STRENGTH    the signal in whole dB relative to S9
//   v  \get_vfo               VFOA (the receiver's one VFO)
//   V  \set_vfo VFO           VFOA, currVFO, VFO or Main (all that one VFO)
//      \chk_vfo               0: the client need not name VFOs
//      \dump_state            what the receiver offers (the client's first question)
//   q  Q  \quit               closes the connection (no reply)
// A set answers "RPRT 0"; a get answers its values, one a line. A failure
// answers "RPRT -N" with hamlib's error code (RigError): -1 a bad or missing
// argument, an unknown mode or VFO name; -4 a command this server does not
// have; -8 a line that is not text (a NUL, a control character, a byte
// above 0x7e) or longer than kMaxLineLength; -11 a mode, VFO or level the
// receiver lacks; or the target's own refusal. A failed or refused command
// changes nothing. An empty line gets no reply.
//
// Extended responses: a command prefixed by '+' answers its long name and
// arguments ("set_freq: 7100000"), each value as "Name: value", and ends
// with "RPRT N", each record on a line of its own; prefixed by ';', '|' or
// ',' the records are separated by that character on one line.

#include <string>
#include <string_view>

#include "rigctl/RigTarget.h"

namespace rigctl {

struct RigReply {
  std::string text;    // what to send back (may be empty)
  bool close = false;  // the client asked to close the connection
};

class RigProtocol {
public:
  explicit RigProtocol(RigTarget& target) : target_(target) {}

  // One line without its line end.
  RigReply Handle(std::string_view line);
  // The reply to a line that was longer than the cap.
  static std::string OverlongReply();

private:
  RigTarget& target_;
};

}  // namespace rigctl
