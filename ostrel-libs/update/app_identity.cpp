// ostrel-libs/update/app_identity.cpp — the publishing settings the build
// was configured with.
#include "ostrel-libs/update/app_identity.h"

namespace ostrel::update {

const PublishSettings& built_in_publish_settings() {
    static const PublishSettings settings{OSTREL_UPDATE_API_BASE, OSTREL_UPDATE_WEB_BASE,
                                          OSTREL_UPDATE_REPOSITORY, OSTREL_UPDATE_PUBLIC_KEY};
    return settings;
}

}  // namespace ostrel::update
