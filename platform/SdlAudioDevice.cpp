// Placeholder until this module is built.
#include "platform/AudioDevice.h"
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(const PcmFormat&) { return nullptr; }
