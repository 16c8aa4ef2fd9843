// The headless runner's recorded input: any text is read or refused with InputScript::Error, and
// a script that reads plays into the input without surprises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/input/Input.h"
#include "sim/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const sim::InputScript script = sim::InputScript::parse(text, "fuzz");
        engine::Input input;
        for (int frame : {0, 1, script.lastFrame()}) {
            script.apply(frame, input);
            FUZZ_CHECK(std::isfinite(input.pointerPosition().x) &&
                       std::isfinite(input.pointerPosition().y));
            input.endFrame();
        }
    } catch (const sim::InputScript::Error&) {
    }
    return 0;
}
