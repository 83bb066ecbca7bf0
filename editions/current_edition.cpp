// The edition of one build. The build compiles this file once for each edition, naming the
// host release in RASTER_HOST_RELEASE; everything else of the driver is compiled once.
#include "editions/edition_table.h"

#ifndef RASTER_HOST_RELEASE
#error "RASTER_HOST_RELEASE names the host release of the build"
#endif

namespace raster_edition {

const Edition& current() {
    static constexpr const Edition& edition = edition_of(RASTER_HOST_RELEASE);
    return edition;
}

}  // namespace raster_edition
