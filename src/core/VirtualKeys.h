// Key codes of the developer controls. The key arrays are indexed by these (Win32 virtual-key
// codes), whatever the platform layer underneath reports.
#pragma once

namespace democore::vk {

constexpr int Enter = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Left = 0x25;
constexpr int Right = 0x27;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int B = 0x42;
constexpr int J = 0x4A;
constexpr int S = 0x53;
constexpr int T = 0x54;
constexpr int F1 = 0x70;
constexpr int F2 = 0x71;
constexpr int F3 = 0x72;
constexpr int F4 = 0x73;
constexpr int F5 = 0x74;
constexpr int F6 = 0x75;
constexpr int F7 = 0x76;
constexpr int F8 = 0x77;

} // namespace democore::vk
