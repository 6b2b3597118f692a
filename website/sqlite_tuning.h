#pragma once

// SQLite counts every allocation under one process-wide mutex unless told not to, so with a
// worker per core the site's SQLite logins mostly wait for one another (measured on 15 cores:
// 10,000 instead of 30,000 logins a second). Turns the counting off in the system's SQLite
// library, which Qt's SQLite driver uses, before any connection starts SQLite. Where the driver
// carries its own SQLite, or SQLite has started already, nothing changes.
void turnOffSqliteAllocationCounting();
