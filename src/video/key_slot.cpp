/*
 * Lists the twelve key-redefinition steps in the order they are asked. obj_patch resolves each
 * step's two arrow names by the same index into obj.key_arrow_a and obj.key_arrow_b.
 */
#include "video/key_slot.h"

// key_index is plane type * 4 + direction: XY RIGHT is 0 * 4 + 1 = 1, YZ LEFT is 7, XZ DOWN is 10.
const KeySlot key_slot[key_slot_count] = {
    {"XY plane UP:", "XY_U", "XY_U1", 32, 72, 0},
    {"XY plane DOWN:", "XY_D", "XY_D1", 32, 124, 2},
    {"XY plane LEFT:", "XY_L", "XY_L1", 0, 87, 3},
    {"XY plane RIGHT:", "XY_R", "XY_R1", 56, 116, 1},
    {"YZ plane UP:", "YZ_U", "YZ_U1", 128, 72, 4},
    {"YZ plane DOWN:", "YZ_D", "YZ_D1", 128, 124, 6},
    {"YZ plane LEFT:", "YZ_L", "YZ_L1", 97, 116, 7},
    {"YZ plane RIGHT:", "YZ_R", "YZ_R1", 152, 87, 5},
    {"XZ plane UP:", "XZ_U", "XZ_U1", 48, 23, 8},
    {"XZ plane DOWN:", "XZ_D", "XZ_D1", 96, 48, 10},
    {"XZ plane LEFT:", "XZ_L", "XZ_L1", 48, 48, 11},
    {"XZ plane RIGHT:", "XZ_R", "XZ_R1", 96, 23, 9},
};
