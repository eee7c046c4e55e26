// Every text the game's code shows, in one table. The font is cut down to the characters of this
// file and of the assets, so a text written anywhere else in the code may draw as empty boxes;
// log lines, which nobody sees drawn, are not captions. Pieces that end or start with a space are
// joined to numbers or names where they are shown.
#pragma once

namespace Caption {

// --- the program and its window --------------------------------------------------------------------

inline constexpr const char* kProductName = "专注时光";
inline constexpr const char* kAlreadyRunning = "专注时光已在运行\n请回到已打开的窗口";
inline constexpr const char* kNothingLoads = "场景无法加载，请重新安装游戏后再试";

// --- units of time, dates and levels ---------------------------------------------------------------

inline constexpr const char* kHour = "时";
inline constexpr const char* kMinute = "分";
inline constexpr const char* kSecond = "秒";
inline constexpr const char* kMinutes = "分钟";
inline constexpr const char* kHours = "小时";
inline constexpr const char* kDays = "天";
inline constexpr const char* kYear = "年";
inline constexpr const char* kMonth = "月";
inline constexpr const char* kDay = "日";
inline constexpr const char* kLevel = "级";

// --- numbers: full-width separators and the tiers of big amounts -----------------------------------

inline constexpr const char* kFullWidthSemicolon = "；";
inline constexpr const char* kFullWidthComma = "，";
inline constexpr const char* kFullWidthColon = "：";
inline constexpr const char* kTier1e4 = "万";
inline constexpr const char* kTier1e3 = "千";
inline constexpr const char* kTier1e8 = "亿";
inline constexpr const char* kTier1e7 = "千万";
inline constexpr const char* kTier1e12 = "兆";
inline constexpr const char* kTier1e11 = "千亿";
inline constexpr const char* kTier1e16 = "京";
inline constexpr const char* kTier1e15 = "千兆";
inline constexpr const char* kTier1e18 = "百京";
inline constexpr const char* kTier1e17 = "十京";

// --- the focus session and its rest ----------------------------------------------------------------

inline constexpr const char* kStartFocus = "开始专注";
inline constexpr const char* kPauseFocus = "暂停专注";
inline constexpr const char* kSkipRest = "跳过休息";
inline constexpr const char* kTimeHint = "剩余时间";
inline constexpr const char* kPausedHint = "已暂停 · 剩余时间";
inline constexpr const char* kFocusTip = "放下手机，专心做事，世界会自己生长";
inline constexpr const char* kSessionDoneTitle = "专注完成，休息一下吧";
/// "本次专注 25分钟，获得专注 +1500".
inline constexpr const char* kSessionFocused = "本次专注 ";
inline constexpr const char* kSessionEarned = "，获得专注 +";
inline constexpr const char* kFocusWord = "专注";
inline constexpr const char* kRestWord = "休息";
inline constexpr const char* kFocusEarnings = "专注时每秒获取：";
/// The settings' lengths.
inline constexpr const char* kFocusLength = "专注 ";
inline constexpr const char* kRestLength = "休息 ";
inline constexpr const char* kResting = "休息中 ";

// --- the focus statistics --------------------------------------------------------------------------

/// Before the name of the file the unreadable lines were set aside in.
inline constexpr const char* kLinesSetAside = " 条记录无法读取，已另存为 ";
inline constexpr const char* kThisWeek = "本周 ";
inline constexpr const char* kWeekTotal = "合计 ";
inline constexpr const char* kDailyAverage = "日均 ";
inline constexpr const char* kMonthTotal = "本月合计 ";
inline constexpr const char* kExportNoFolder = "导出失败：找不到文稿文件夹";
inline constexpr const char* kExportFailed = "导出失败：";
inline constexpr const char* kExportedTo = "已导出到：";
// Where the export left as a browser download, before the file's name.
inline constexpr const char* kDownloaded = "已下载：";

// --- the cultivation panels ------------------------------------------------------------------------

inline constexpr const char* kEarnings = "赚钱金额：";
inline constexpr const char* kUpgrade = "升级：";
inline constexpr const char* kLevelOf = " 等级：";
inline constexpr const char* kUnlockNeeds = "需要：";
inline constexpr const char* kUnlockComplete = "解锁完毕";
inline constexpr const char* kAllScenes = "全部场景：";
inline constexpr const char* kSceneIncome = "场景：";
inline constexpr const char* kPickRolesFirst = "队伍中还没有角色，请先选择出战的角色";

// --- the battle ------------------------------------------------------------------------------------

inline constexpr const char* kWave = "波数：";
inline constexpr const char* kBattleWon = "胜利：获得1";
inline constexpr const char* kBattleLost = "失败未获取";
inline constexpr const char* kBattleGivenUp = "已放弃未获取";
inline constexpr const char* kBattleApology = "如果遇到任何不正常的情况或者错误请返回并且重新进入，非常抱歉。";

// --- privacy ---------------------------------------------------------------------------------------

inline constexpr const char* kPrivacyPageUnavailable = "完整隐私政策暂时无法打开；本游戏不会把任何信息带离你的设备。";
inline constexpr const char* kPrivacyDeclined = "你已拒绝：本游戏不会把任何信息带离你的设备，仍可照常使用。";

} // namespace Caption
