#pragma once

#include "common/safe_file.h"

#include <string>

namespace tyx {

// The bytes one file written into folder on behalf of a report may take: limit, or less when the disk
// holding folder has less room left for this user (0 when that cannot be told).
// Room kept free on a disk beside what one file may take, so that logs and work files still fit.
inline constexpr long long kDiskRoomReserve = 8LL << 20;
long long RoomIn(const std::string& folder, long long limit = kMaxReportFileBytes);

} // namespace tyx
