/*
 * Wires the quiz together and runs it from startUp. The constructor connects the console and
 * services to the pump for input and drawing; currentFrame draws the console alone, leaving out
 * the services' layer.
 */
#include "quiz/machine.h"

#include "quiz/steps.h"

namespace quorvel::quiz {

Machine::Machine(const HostParts& parts)
    : pump_(parts.input, parts.display, parts.clock),
      console_(pump_),
      services_(parts.mousePresent),
      mouse_(services_),
      sound_(parts.speaker, pump_),
      printing_(console_, bank_, parts.printer, parts.drive),
      quiz_(pump_, console_, mouse_, bank_, sound_, printing_) {
  pump_.setKeySink(console_);
  pump_.setMouseSink(services_);
  pump_.addLayer(console_);
  pump_.addLayer(services_);
}

void Machine::run() {
  runSteps(quiz_, {startUp});
}

host::Frame Machine::currentFrame() const {
  host::Frame frame;
  console_.drawInto(frame);
  return frame;
}

}  // namespace quorvel::quiz
