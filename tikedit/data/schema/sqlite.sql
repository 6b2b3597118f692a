-- Tables of the question banks for SQLite: the local database of every installation and the
-- stand-in servers of the demo. Safe to run again on a database that already has them.
-- Names are written as the programs spell them; every lookup ignores their case.

CREATE TABLE IF NOT EXISTS timu (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    id2 INTEGER,
    mantype TEXT,
    QUESTION TEXT,
    Qtype TEXT,
    nandu TEXT,
    SA TEXT,
    SB TEXT,
    SC TEXT,
    SD TEXT,
    SE TEXT,
    SF TEXT,
    answer TEXT,
    why0 TEXT,
    adder TEXT,
    stime DATETIME,
    QJPG BLOB,
    AJPG BLOB,
    BJPG BLOB,
    CJPG BLOB,
    DJPG BLOB,
    EJPG BLOB,
    FJPG BLOB,
    WJPG BLOB,
    ANSWERSELF TEXT,
    a1 TEXT,
    a2 TEXT,
    a3 TEXT,
    -- local rows only: the id of the matching server row, as text
    sid TEXT
);

CREATE INDEX IF NOT EXISTS timu_mantype_qtype ON timu (mantype, Qtype);

CREATE TABLE IF NOT EXISTS alltype (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mantype TEXT,
    username TEXT,
    stime DATETIME,
    buypass TEXT,
    download INTEGER,
    openok TEXT,
    buyp INTEGER,
    candownload INTEGER
);

CREATE INDEX IF NOT EXISTS alltype_mantype ON alltype (mantype);

CREATE TABLE IF NOT EXISTS users (
    username TEXT,
    userpass TEXT,
    timu TEXT,
    stime DATETIME,
    allt TEXT,
    alltmd5 TEXT,
    alltshow TEXT,
    allt5 TEXT,
    zifubao TEXT,
    flist TEXT,
    computercode TEXT,
    myface TEXT,
    myface1 TEXT,
    myfriend TEXT,
    comefrom TEXT,
    phone1 TEXT,
    phone2 TEXT,
    weixin TEXT,
    qq TEXT,
    email TEXT,
    exp INTEGER,
    facebook TEXT,
    school TEXT,
    banji TEXT,
    intro TEXT,
    tuijianren TEXT,
    buymoney INTEGER,
    gmoney INTEGER
);

-- One account per name: two registrations of one name at once give one row, the other gets
-- a unique violation. The plain index of earlier versions gives way to it.
DROP INDEX IF EXISTS users_username;

CREATE UNIQUE INDEX IF NOT EXISTS users_username_unique ON users (username);

CREATE TABLE IF NOT EXISTS buylist (
    username TEXT,
    mantype TEXT,
    stime DATETIME,
    buynum INTEGER,
    puypass TEXT,
    admin TEXT
);

CREATE INDEX IF NOT EXISTS buylist_username_mantype ON buylist (username, mantype);

CREATE TABLE IF NOT EXISTS conf (
    ver TEXT,
    adminlist TEXT,
    allonoff INTEGER,
    offwhy TEXT,
    offtime TEXT
);
