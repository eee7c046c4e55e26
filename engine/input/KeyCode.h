// The keyboard key enumeration. Values follow the classic platform numbering (printable keys are
// their lower-case ASCII code), so saved key bindings stay valid across platforms.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// One list drives the enumeration, its names and its order, so they cannot drift apart.
#define GROVE_KEY_CODES(X)                                                                                             \
    X(None, 0)                                                                                                         \
    X(Backspace, 8)                                                                                                    \
    X(Tab, 9)                                                                                                          \
    X(Clear, 12)                                                                                                       \
    X(Return, 13)                                                                                                      \
    X(Pause, 19)                                                                                                       \
    X(Escape, 27)                                                                                                      \
    X(Space, 32)                                                                                                       \
    X(Quote, 39)                                                                                                       \
    X(Comma, 44)                                                                                                       \
    X(Minus, 45)                                                                                                       \
    X(Period, 46)                                                                                                      \
    X(Slash, 47)                                                                                                       \
    X(Alpha0, 48)                                                                                                      \
    X(Alpha1, 49)                                                                                                      \
    X(Alpha2, 50)                                                                                                      \
    X(Alpha3, 51)                                                                                                      \
    X(Alpha4, 52)                                                                                                      \
    X(Alpha5, 53)                                                                                                      \
    X(Alpha6, 54)                                                                                                      \
    X(Alpha7, 55)                                                                                                      \
    X(Alpha8, 56)                                                                                                      \
    X(Alpha9, 57)                                                                                                      \
    X(Semicolon, 59)                                                                                                   \
    X(Equals, 61)                                                                                                      \
    X(LeftBracket, 91)                                                                                                 \
    X(Backslash, 92)                                                                                                   \
    X(RightBracket, 93)                                                                                                \
    X(BackQuote, 96)                                                                                                   \
    X(A, 97)                                                                                                           \
    X(B, 98)                                                                                                           \
    X(C, 99)                                                                                                           \
    X(D, 100)                                                                                                          \
    X(E, 101)                                                                                                          \
    X(F, 102)                                                                                                          \
    X(G, 103)                                                                                                          \
    X(H, 104)                                                                                                          \
    X(I, 105)                                                                                                          \
    X(J, 106)                                                                                                          \
    X(K, 107)                                                                                                          \
    X(L, 108)                                                                                                          \
    X(M, 109)                                                                                                          \
    X(N, 110)                                                                                                          \
    X(O, 111)                                                                                                          \
    X(P, 112)                                                                                                          \
    X(Q, 113)                                                                                                          \
    X(R, 114)                                                                                                          \
    X(S, 115)                                                                                                          \
    X(T, 116)                                                                                                          \
    X(U, 117)                                                                                                          \
    X(V, 118)                                                                                                          \
    X(W, 119)                                                                                                          \
    X(X, 120)                                                                                                          \
    X(Y, 121)                                                                                                          \
    X(Z, 122)                                                                                                          \
    X(Delete, 127)                                                                                                     \
    X(Keypad0, 256)                                                                                                    \
    X(Keypad1, 257)                                                                                                    \
    X(Keypad2, 258)                                                                                                    \
    X(Keypad3, 259)                                                                                                    \
    X(Keypad4, 260)                                                                                                    \
    X(Keypad5, 261)                                                                                                    \
    X(Keypad6, 262)                                                                                                    \
    X(Keypad7, 263)                                                                                                    \
    X(Keypad8, 264)                                                                                                    \
    X(Keypad9, 265)                                                                                                    \
    X(KeypadPeriod, 266)                                                                                               \
    X(KeypadDivide, 267)                                                                                               \
    X(KeypadMultiply, 268)                                                                                             \
    X(KeypadMinus, 269)                                                                                                \
    X(KeypadPlus, 270)                                                                                                 \
    X(KeypadEnter, 271)                                                                                                \
    X(KeypadEquals, 272)                                                                                               \
    X(UpArrow, 273)                                                                                                    \
    X(DownArrow, 274)                                                                                                  \
    X(RightArrow, 275)                                                                                                 \
    X(LeftArrow, 276)                                                                                                  \
    X(Insert, 277)                                                                                                     \
    X(Home, 278)                                                                                                       \
    X(End, 279)                                                                                                        \
    X(PageUp, 280)                                                                                                     \
    X(PageDown, 281)                                                                                                   \
    X(F1, 282)                                                                                                         \
    X(F2, 283)                                                                                                         \
    X(F3, 284)                                                                                                         \
    X(F4, 285)                                                                                                         \
    X(F5, 286)                                                                                                         \
    X(F6, 287)                                                                                                         \
    X(F7, 288)                                                                                                         \
    X(F8, 289)                                                                                                         \
    X(F9, 290)                                                                                                         \
    X(F10, 291)                                                                                                        \
    X(F11, 292)                                                                                                        \
    X(F12, 293)                                                                                                        \
    X(Numlock, 300)                                                                                                    \
    X(CapsLock, 301)                                                                                                   \
    X(ScrollLock, 302)                                                                                                 \
    X(RightShift, 303)                                                                                                 \
    X(LeftShift, 304)                                                                                                  \
    X(RightControl, 305)                                                                                               \
    X(LeftControl, 306)                                                                                                \
    X(RightAlt, 307)                                                                                                   \
    X(LeftAlt, 308)                                                                                                    \
    X(RightCommand, 309)                                                                                               \
    X(LeftCommand, 310)                                                                                                \
    X(Print, 316)                                                                                                      \
    X(Menu, 319)

#define GROVE_KEY_ENUMERATOR(name, value) name = value,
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
