/*
 * Keeps one process-wide maker in a function-local static, built empty on first use, so it can be
 * set even during static initialization.
 */
#include "sidelook/menubar/StatusItemWindowControllerInterface.h"

#include <utility>

namespace {

StatusItemWindowControllerInterface::Maker& installedMaker() {
    static StatusItemWindowControllerInterface::Maker maker;
    return maker;
}

}  // namespace

const StatusItemWindowControllerInterface::Maker& StatusItemWindowControllerInterface::maker() { return installedMaker(); }

void StatusItemWindowControllerInterface::setMaker(Maker maker) { installedMaker() = std::move(maker); }
