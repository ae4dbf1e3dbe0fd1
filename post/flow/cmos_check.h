#pragma once

namespace post {

// Lets the platform report a CMOS or overclocking failure and ask the user about it, who may
// answer by asking for setup.
void RunCmosCheck();

}  // namespace post
