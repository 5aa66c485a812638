// Band densitometry: how much signal each lane's band of a strip picture
// holds, background subtracted, so rows of a blot become numbers.
//
// The strip is divided into the same equal lane slots the figure labels
// (laneSlot); each slot's vertical profile is measured on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarn::blot {

// Narrower lanes or shorter strips hold too few pixels for a profile and a
// baseline; they are refused rather than measured badly.
constexpr std::size_t kMinLanePixels = 4;
constexpr std::size_t kMinStripRows = 4;
// Pixels this close to the darkest grey a picture can hold count as
// saturated: a band clipped at black comes back from JPEG a few levels off.
constexpr int kSaturationTolerance = 4;
// A band whose pixels are saturated beyond this share is flagged.
constexpr double kSaturatedShare = 0.01;

// One lane. Signal is the grey level turned so that bands count positive
// (255 − grey on an ordinary photograph of dark bands, the grey itself on an
// inverted one); `density` and `background` are in that unit.
struct LaneDensity {
    double density = 0;     // Σ (signal − baseline) over the band's pixels, never negative
    double background = 0;  // the baseline's signal level at the peak row
    std::size_t peak = 0;   // row of the profile's main peak, 0 = top of the strip
    std::size_t top = 0;    // first and last row counted as the band
    std::size_t bottom = 0;
    bool saturated = false;  // more than kSaturatedShare of the band's pixels at the darkest level
};

struct Densitometry {
    std::vector<LaneDensity> lanes;  // left to right
    bool inverted = false;           // light bands on a dark background (told by the border)
};

// `rgba` holds width × height pixels row by row, four bytes each (red, green,
// blue, alpha, as a canvas gives them); a transparent pixel counts as white.
// Throws std::invalid_argument when there is no lane, no pixel or a lane of
// fewer than kMinLanePixels columns, or fewer than kMinStripRows rows.
Densitometry densitometry(const std::uint8_t* rgba, std::size_t width, std::size_t height, std::size_t lanes);

}  // namespace quarn::blot
