// The keyboard key enumeration. Values follow the classic platform numbering (printable keys are
// their lower-case ASCII code), so saved key bindings stay valid across platforms.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// One list drives the enumeration, its names and its order, so they cannot drift apart.
// (The parameter is not called X: X is also a key.)
#define GROVE_KEY_CODES(KEY)                                                                                           \
    KEY(None, 0)                                                                                                       \
    KEY(Backspace, 8)                                                                                                  \
    KEY(Tab, 9)                                                                                                        \
    KEY(Clear, 12)                                                                                                     \
    KEY(Return, 13)                                                                                                    \
    KEY(Pause, 19)                                                                                                     \
    KEY(Escape, 27)                                                                                                    \
    KEY(Space, 32)                                                                                                     \
    KEY(Quote, 39)                                                                                                     \
    KEY(Comma, 44)                                                                                                     \
    KEY(Minus, 45)                                                                                                     \
    KEY(Period, 46)                                                                                                    \
    KEY(Slash, 47)                                                                                                     \
    KEY(Alpha0, 48)                                                                                                    \
    KEY(Alpha1, 49)                                                                                                    \
    KEY(Alpha2, 50)                                                                                                    \
    KEY(Alpha3, 51)                                                                                                    \
    KEY(Alpha4, 52)                                                                                                    \
    KEY(Alpha5, 53)                                                                                                    \
    KEY(Alpha6, 54)                                                                                                    \
    KEY(Alpha7, 55)                                                                                                    \
    KEY(Alpha8, 56)                                                                                                    \
    KEY(Alpha9, 57)                                                                                                    \
    KEY(Semicolon, 59)                                                                                                 \
    KEY(Equals, 61)                                                                                                    \
    KEY(LeftBracket, 91)                                                                                               \
    KEY(Backslash, 92)                                                                                                 \
    KEY(RightBracket, 93)                                                                                              \
    KEY(BackQuote, 96)                                                                                                 \
    KEY(A, 97)                                                                                                         \
    KEY(B, 98)                                                                                                         \
    KEY(C, 99)                                                                                                         \
    KEY(D, 100)                                                                                                        \
    KEY(E, 101)                                                                                                        \
    KEY(F, 102)                                                                                                        \
    KEY(G, 103)                                                                                                        \
    KEY(H, 104)                                                                                                        \
    KEY(I, 105)                                                                                                        \
    KEY(J, 106)                                                                                                        \
    KEY(K, 107)                                                                                                        \
    KEY(L, 108)                                                                                                        \
    KEY(M, 109)                                                                                                        \
    KEY(N, 110)                                                                                                        \
    KEY(O, 111)                                                                                                        \
    KEY(P, 112)                                                                                                        \
    KEY(Q, 113)                                                                                                        \
    KEY(R, 114)                                                                                                        \
    KEY(S, 115)                                                                                                        \
    KEY(T, 116)                                                                                                        \
    KEY(U, 117)                                                                                                        \
    KEY(V, 118)                                                                                                        \
    KEY(W, 119)                                                                                                        \
    KEY(X, 120)                                                                                                        \
    KEY(Y, 121)                                                                                                        \
    KEY(Z, 122)                                                                                                        \
    KEY(Delete, 127)                                                                                                   \
    KEY(Keypad0, 256)                                                                                                  \
    KEY(Keypad1, 257)                                                                                                  \
    KEY(Keypad2, 258)                                                                                                  \
    KEY(Keypad3, 259)                                                                                                  \
    KEY(Keypad4, 260)                                                                                                  \
    KEY(Keypad5, 261)                                                                                                  \
    KEY(Keypad6, 262)                                                                                                  \
    KEY(Keypad7, 263)                                                                                                  \
    KEY(Keypad8, 264)                                                                                                  \
    KEY(Keypad9, 265)                                                                                                  \
    KEY(KeypadPeriod, 266)                                                                                             \
    KEY(KeypadDivide, 267)                                                                                             \
    KEY(KeypadMultiply, 268)                                                                                           \
    KEY(KeypadMinus, 269)                                                                                              \
    KEY(KeypadPlus, 270)                                                                                               \
    KEY(KeypadEnter, 271)                                                                                              \
    KEY(KeypadEquals, 272)                                                                                             \
    KEY(UpArrow, 273)                                                                                                  \
    KEY(DownArrow, 274)                                                                                                \
    KEY(RightArrow, 275)                                                                                               \
    KEY(LeftArrow, 276)                                                                                                \
    KEY(Insert, 277)                                                                                                   \
    KEY(Home, 278)                                                                                                     \
    KEY(End, 279)                                                                                                      \
    KEY(PageUp, 280)                                                                                                   \
    KEY(PageDown, 281)                                                                                                 \
    KEY(F1, 282)                                                                                                       \
    KEY(F2, 283)                                                                                                       \
    KEY(F3, 284)                                                                                                       \
    KEY(F4, 285)                                                                                                       \
    KEY(F5, 286)                                                                                                       \
    KEY(F6, 287)                                                                                                       \
    KEY(F7, 288)                                                                                                       \
    KEY(F8, 289)                                                                                                       \
    KEY(F9, 290)                                                                                                       \
    KEY(F10, 291)                                                                                                      \
    KEY(F11, 292)                                                                                                      \
    KEY(F12, 293)                                                                                                      \
    KEY(Numlock, 300)                                                                                                  \
    KEY(CapsLock, 301)                                                                                                 \
    KEY(ScrollLock, 302)                                                                                               \
    KEY(RightShift, 303)                                                                                               \
    KEY(LeftShift, 304)                                                                                                \
    KEY(RightControl, 305)                                                                                             \
    KEY(LeftControl, 306)                                                                                              \
    KEY(RightAlt, 307)                                                                                                 \
    KEY(LeftAlt, 308)                                                                                                  \
    KEY(RightCommand, 309)                                                                                             \
    KEY(LeftCommand, 310)                                                                                              \
    KEY(Print, 316)                                                                                                    \
    KEY(Menu, 319)

// Turns each item of the list into an enumerator, so KEY(Space, 32) becomes "Space = 32,". The
// comma after the last item is legal in an enumeration. The list takes the macro to apply as its
// argument, which is how KeyCode.cpp builds its name table from the same items.
#define GROVE_KEY_ENUMERATOR(name, value) name = value,
// The values go beyond 255, so one byte would not hold them. They have gaps, such as 128 to 255,
// so a number cast to KeyCode need not be a key, and keyCodeName answers "None" for it. Keep None
// first with value 0, since allKeyCodes skips the first item and Input treats 0 as no key. Insert
// new keys in ascending order, and raise kKeyCodeLimit if one reaches 320; the bitsets in
// Input.cpp take their size from that limit.
enum class KeyCode : std::uint16_t { GROVE_KEY_CODES(GROVE_KEY_ENUMERATOR) };
#undef GROVE_KEY_ENUMERATOR

/// One past the largest key value: the size of a table indexed by key.
inline constexpr int kKeyCodeLimit = 320;

/// Every key except None, in the order of the enumeration (for "the first key that went down").
std::span<const KeyCode> allKeyCodes();
/// The enumerator's name ("Space", "UpArrow", "A"); "None" for a value that is not a key.
std::string_view keyCodeName(KeyCode key);
/// The key named `name` (the enumerator's name, case-insensitive), or nothing.
std::optional<KeyCode> keyCodeFromName(std::string_view name);

} // namespace engine
