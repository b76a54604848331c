// Placeholder until this module is built.
#include "platform/VirtualAudioDevice.h"
std::unique_ptr<AudioDevice> OpenVirtualAudioDevice(const PcmFormat&) { return nullptr; }
void SetVirtualAudioHub(VirtualAudioHub*) {}
void VirtualAudioHub::Advance(uint32_t) {}
