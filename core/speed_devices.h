// core/speed_devices.h — every speed device of the evaluation, by name, and
// the comparison that checks it against the plain evaluation.
//
// A device's door asks plain_evaluation(SpeedDevice::…) (core/plain_evaluation.h)
// naming itself: a door that asks names one of the devices below, and a new
// device is added here with the comparison that reaches it. While a
// DeviceTally lives, each door counts whether it was entered (the switch
// off) or declined (the switch on); each comparison then asserts that every
// device it covers was entered over its workbooks with the switch off and
// never with it on, so a device its workbooks stop reaching shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace calvix {

enum class SpeedDevice : std::uint8_t {
    // A pass's shared arrays, summaries and indexes (calc/pass).
    SharedLineNumbers,
    SharedIndexes,
    ShortPathFormula,
    FinishFromNumbers,
    SharedRangeBatches,
    SharedRange,
    SharedRangeWithRest,
    RangeOverBlock,
    RangeSummary,
    StoredKeysSearch,
    UsedRangeOverSpills,
    // The evaluator's shortcuts and rests (calc/eval, functions).
    CatalogueShortCall,
    UnaryRest,
    IfRest,
    LineNumbersRest,
    LineNumbersBranch,
    LineNumbersOperand,
    LambdaOnceForRest,
    LambdaOnceForLines,
    LambdaOnceForBlocks,
    JointCut,
    ReadExtent,
    BroadcastByColumn,
    BroadcastRest,
    WholesKeptForCall,
    LiftedCallRest,
    SubtotalStoredWalk,
    SubtotalUsedClip,
    SortNumberKeys,
    // Trials of the what-if commands.
    TrialPlan,
    // Conditional formats (engine/cond_format).
    CondFormatResults,
    CondFormatFigures,
    RuleParts,
    // Row heights (engine/row_heights).
    RowMeasurerShortcuts,
    WordScanWide,
    // Opening a file (formats/xlsx).
    ImpliedIntersectionScan,
    Count
};

// The comparison whose workbooks reach a device.
enum class DeviceComparison : std::uint8_t {
    Generated,   // the generated workbooks of calc/tests/device_compare.h
    Session,     // a formula evaluated alone in a session (calc/pass/tests)
    Trials,      // the trial plans against the general trial (calc/pass/tests)
    CondFormat,  // the conditional formats' comparison (engine/cond_format/tests)
    RowHeights,  // row heights with and without (engine/row_heights/tests)
    Opening,     // files opened with and without (formats/xlsx/tests)
};

struct SpeedDeviceInfo {
    SpeedDevice device;
    std::string_view name;
    DeviceComparison comparison;
};

inline constexpr std::size_t kSpeedDeviceCount = static_cast<std::size_t>(SpeedDevice::Count);

inline constexpr std::array<SpeedDeviceInfo, kSpeedDeviceCount> kSpeedDevices = {{
    {SpeedDevice::SharedLineNumbers, "shared line numbers", DeviceComparison::Generated},
    {SpeedDevice::SharedIndexes, "shared indexes over arrays", DeviceComparison::Generated},
    {SpeedDevice::ShortPathFormula, "short path of a plain formula", DeviceComparison::Generated},
    {SpeedDevice::FinishFromNumbers, "finish from numbers", DeviceComparison::Generated},
    {SpeedDevice::SharedRangeBatches, "shared range batches", DeviceComparison::Session},
    {SpeedDevice::SharedRange, "shared range", DeviceComparison::Generated},
    {SpeedDevice::SharedRangeWithRest, "shared range with a rest", DeviceComparison::Generated},
    {SpeedDevice::RangeOverBlock, "range over a block", DeviceComparison::Generated},
    {SpeedDevice::RangeSummary, "summary of a range", DeviceComparison::Generated},
    {SpeedDevice::StoredKeysSearch, "search of stored keys", DeviceComparison::Generated},
    {SpeedDevice::UsedRangeOverSpills, "used range over spills", DeviceComparison::Generated},
    {SpeedDevice::CatalogueShortCall, "catalogue short call", DeviceComparison::Generated},
    {SpeedDevice::UnaryRest, "unary step over a rest", DeviceComparison::Generated},
    {SpeedDevice::IfRest, "IF over rests", DeviceComparison::Generated},
    {SpeedDevice::LineNumbersRest, "ROW/COLUMN with a rest", DeviceComparison::Generated},
    {SpeedDevice::LineNumbersBranch, "IF with a line-numbers branch", DeviceComparison::Generated},
    {SpeedDevice::LineNumbersOperand, "line-numbers operand", DeviceComparison::Generated},
    {SpeedDevice::LambdaOnceForRest, "LAMBDA once for a rest", DeviceComparison::Generated},
    {SpeedDevice::LambdaOnceForLines, "LAMBDA once for rest lines", DeviceComparison::Generated},
    {SpeedDevice::LambdaOnceForBlocks, "LAMBDA once past blocks", DeviceComparison::Generated},
    {SpeedDevice::JointCut, "joint cut of stacks", DeviceComparison::Generated},
    {SpeedDevice::ReadExtent, "read extent clipped", DeviceComparison::Generated},
    {SpeedDevice::BroadcastByColumn, "broadcast by column", DeviceComparison::Generated},
    {SpeedDevice::BroadcastRest, "broadcast with a rest", DeviceComparison::Generated},
    {SpeedDevice::WholesKeptForCall, "wholes kept for a call", DeviceComparison::Generated},
    {SpeedDevice::LiftedCallRest, "lifted call with a rest", DeviceComparison::Generated},
    {SpeedDevice::SubtotalStoredWalk, "SUBTOTAL walk of stored cells", DeviceComparison::Generated},
    {SpeedDevice::SubtotalUsedClip, "SUBTOTAL clip to the used range", DeviceComparison::Generated},
    {SpeedDevice::SortNumberKeys, "SORT by number keys", DeviceComparison::Generated},
    {SpeedDevice::TrialPlan, "what-if trial plan", DeviceComparison::Trials},
    {SpeedDevice::CondFormatResults, "conditional format results", DeviceComparison::CondFormat},
    {SpeedDevice::CondFormatFigures, "conditional format figures", DeviceComparison::CondFormat},
    {SpeedDevice::RuleParts, "rule formula parts", DeviceComparison::CondFormat},
    {SpeedDevice::RowMeasurerShortcuts, "row measurer shortcuts", DeviceComparison::RowHeights},
    {SpeedDevice::WordScanWide, "wide word scan", DeviceComparison::RowHeights},
    {SpeedDevice::ImpliedIntersectionScan, "implied intersection scan", DeviceComparison::Opening},
}};

// The list holds every device once, in the enum's order.
constexpr bool speed_devices_in_order() noexcept {
    for (std::size_t i = 0; i < kSpeedDeviceCount; ++i)
        if (static_cast<std::size_t>(kSpeedDevices[i].device) != i) return false;
    return true;
}
static_assert(speed_devices_in_order(), "kSpeedDevices lists every SpeedDevice in order");

// How often each door was entered and declined while a tally lived.
struct DeviceCounts {
    std::array<std::uint64_t, kSpeedDeviceCount> entered{};
    std::array<std::uint64_t, kSpeedDeviceCount> declined{};

    DeviceCounts& operator+=(const DeviceCounts& more) noexcept {
        for (std::size_t i = 0; i < kSpeedDeviceCount; ++i) {
            entered[i] += more.entered[i];
            declined[i] += more.declined[i];
        }
        return *this;
    }
    // What was counted after `before`, of a tally that counted it too.
    DeviceCounts since(const DeviceCounts& before) const noexcept {
        DeviceCounts d;
        for (std::size_t i = 0; i < kSpeedDeviceCount; ++i) {
            d.entered[i] = entered[i] - before.entered[i];
            d.declined[i] = declined[i] - before.declined[i];
        }
        return d;
    }
};

// Counts the doors from its making to its end (or to taken()); one at a time,
// set up and taken between evaluations, never while one runs. The doors
// count from any thread.
class DeviceTally {
  public:
    DeviceTally() noexcept;
    ~DeviceTally();
    DeviceTally(const DeviceTally&) = delete;
    DeviceTally& operator=(const DeviceTally&) = delete;

    // The counts so far.
    DeviceCounts counts() const noexcept;
};

// The devices `comparison` covers that failed its check, a line each: never
// entered in `switch_off` (the counts of its runs with the devices on), or
// entered in `switch_on` (its runs with the plain-evaluation switch on).
// Empty when every one passes.
std::string unchecked_devices(DeviceComparison comparison, const DeviceCounts& switch_off,
                              const DeviceCounts& switch_on);

}  // namespace calvix
