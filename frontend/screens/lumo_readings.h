// The Lumo page's live readings: the machine's summary, the fans, the core voltage and the board's
// temperature, taken in turn; the processor's temperature history; the spinners and gauges.
#pragma once

#include "frontend/elements/element_template.h"

namespace frontend {

// When the page is built: nothing read yet.
void StartLumoReadings();
// Reads everything once, when the page is shown.
void ReadLumoReadings();
// One more reading, on each tick of the page.
void CycleInfoRows();

// The texts, as they were last read.
Text LumoSummary(size_t line, StringId label = {});
Text LumoReading(size_t entry);
Text LumoTemperature();
// The names of the fans, in the order of the readings.
StringId LumoFanName(size_t fan);

inline constexpr size_t kLumoFanCount = 3;
inline constexpr size_t kLumoVoltageReading = 3;
inline constexpr size_t kLumoBoardTemperatureReading = 4;
// The fan whose curve the fan panel plots: its reading, and its place in the fan model, whose fans
// come in the same order.
inline constexpr size_t kLumoPlottedFan = 0;

void DrawHistory();
void UpdateFanSpinners(bool run);
void RunGauges(bool run);

}  // namespace frontend
