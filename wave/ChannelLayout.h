#pragma once
// Which speaker each channel of a file feeds, and the fmt body of a file made of some of its
// channels. The speakers are the bits of an extensible fmt's channel mask: the n-th channel feeds
// the n-th bit set, lowest first, so a mask also fixes the order of the channels. Pure; safe on
// any thread.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// "FL", "FR", "FC", "LFE", "BL", "BR", "FLC", "FRC", "BC", "SL", "SR", "TC", "TFL", "TFC", "TFR",
// "TBL", "TBC" or "TBR" for the one-bit mask of a speaker 0x1 … 0x20000; nullptr for any other
// value (the reserved bits, 0, several bits).
const char* SpeakerName(uint32_t speaker);

// The one-bit mask of the speaker named, ASCII case ignored: the names above, and "L", "R", "C"
// for the front three. Nothing for any other name.
std::optional<uint32_t> SpeakerNamed(std::string_view name);

// The one-bit mask of the speaker that channel `channel` (0-based) feeds under `mask`, or 0 when
// the mask has fewer bits set than that.
uint32_t SpeakerOfChannel(uint32_t mask, uint16_t channel);

// The channel mask of a file whose channels feed `speakers` (one-bit masks) in order: their
// union when every channel has a speaker, no two share one and they rise in bit order; else 0
// (no mask can say another order).
uint32_t MaskOfSpeakers(const std::vector<uint32_t>& speakers);

// `fmtBody` (a body DescribeSampleFormat takes) set for `channels` channels: nChannels,
// nBlockAlign and nAvgBytesPerSec for them, and in an extensible body the channel mask `mask`.
// Every other byte is the body's own: tag, rate, bits, cbSize, valid bits, SubFormat and
// anything after them.
std::vector<uint8_t> FmtForChannels(const std::vector<uint8_t>& fmtBody, uint16_t channels,
                                    uint32_t mask);
