#pragma once

#include "data/result.h"

#include <QString>

#include <optional>

class Connection;
class Row;

// The first row of a server's conf table: whether the service is open and what the site
// announces with it.
struct ServiceConf
{
    bool open = true; // allonoff is anything but 0 (a NULL counts as open)
    QString offwhy;
    QString offtime;
    QString adminlist;
    QString version; // conf.ver
};

// A conf row read by any statement that selects its columns by their names.
ServiceConf serviceConfOf(const Row &row);

// The first conf row, std::nullopt when the table is empty.
Result<std::optional<ServiceConf>> readServiceConf(Connection &connection);
