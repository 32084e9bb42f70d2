#pragma once
// CalibrationRun: one run of the calibration program started from the
// printer settings dialog, followed until it ends.
//
// User-interface thread only.

class CalibrationRun {};
