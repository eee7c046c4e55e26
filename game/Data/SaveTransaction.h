// Groups the saves of one purchase, upgrade or unlock so that they land together or not at all.
#pragma once

class SaveTransaction {
public:
    SaveTransaction() = default;
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;
};
