// Groups the saves of one purchase, upgrade or unlock so that they land together or not at all.
//
// Declared at the start of the operation (`SaveTransaction transaction;`): while it is alive, the
// GameDataMgr::Save* calls are collected; when it ends, every file saved meanwhile (its last text)
// is written as one crash-safe unit, and a crash at any moment leaves all of them old or all new.
// Transactions nest; only the outermost one writes. Saves made with none open are written at once,
// exactly as before.
#pragma once

class SaveTransaction {
public:
    SaveTransaction();
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;
};
