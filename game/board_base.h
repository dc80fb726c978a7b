// The common base of the table's boards and the game state holder.
#pragma once

class CBoardBase {
public:
    virtual ~CBoardBase() = default;
};
