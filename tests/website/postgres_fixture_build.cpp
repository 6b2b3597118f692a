// The website's tests use the PostgreSQL fixture of Tikedit's tests. Test folders only pick up
// their own support folder, so the fixture is compiled into this folder's tests from here.
#include "../tikedit/support/postgres_fixture.cpp"
