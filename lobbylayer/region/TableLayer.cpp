#include "lobbylayer/region/TableLayer.h"

#include "core/app/ScreenTable.h"
#include "core/app/ResFolders.h"
#include "engine/Log.h"
#include "lobbylayer/common/ScreenLoader.h"

ScenePreload TableLayer::getPreLoad() {
    ScenePreload preload;
    preload.pictures = ScreenTable::picturesOf(2);
    preload.creator = &TableLayer::preLoad;
    return preload;
}

eng::Node* TableLayer::preLoad() { return readScreen<TableLayer>("TableLayer", g_strHallCcb + "Table.ccbi"); }

void TableLayer::onKeyBack() { ENG_LOG("%s enter", "TableLayer::onKeyBack"); }
