-- Tables of the question banks for SQL Server (FreeTDS with TDS 7.4 and ClientCharset=UTF-8).
-- Safe to run again on a database that already has them. Long texts are nvarchar(max) (LIKE
-- works on them, as on ntext); key columns are short enough
-- for index keys (900 bytes on older servers).

IF OBJECT_ID(N'timu', N'U') IS NULL
CREATE TABLE timu (
    id int IDENTITY(1,1) PRIMARY KEY,
    id2 int,
    mantype nvarchar(200),
    QUESTION nvarchar(max),
    Qtype nvarchar(20),
    nandu nvarchar(20),
    SA nvarchar(max),
    SB nvarchar(max),
    SC nvarchar(max),
    SD nvarchar(max),
    SE nvarchar(max),
    SF nvarchar(max),
    answer nvarchar(max),
    why0 nvarchar(max),
    adder nvarchar(255),
    stime datetime,
    QJPG varbinary(max),
    AJPG varbinary(max),
    BJPG varbinary(max),
    CJPG varbinary(max),
    DJPG varbinary(max),
    EJPG varbinary(max),
    FJPG varbinary(max),
    WJPG varbinary(max),
    ANSWERSELF nvarchar(max),
    a1 nvarchar(max),
    a2 nvarchar(max),
    a3 nvarchar(max)
);

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'timu_mantype_qtype')
CREATE INDEX timu_mantype_qtype ON timu (mantype, Qtype);

IF OBJECT_ID(N'alltype', N'U') IS NULL
CREATE TABLE alltype (
    id int IDENTITY(1,1) PRIMARY KEY,
    mantype nvarchar(200),
    username nvarchar(200),
    stime datetime,
    buypass nvarchar(255),
    download int,
    openok nvarchar(255),
    buyp int,
    candownload int
);

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'alltype_mantype')
CREATE INDEX alltype_mantype ON alltype (mantype);

IF OBJECT_ID(N'users', N'U') IS NULL
CREATE TABLE users (
    username nvarchar(200),
    userpass nvarchar(255),
    timu nvarchar(max),
    stime datetime,
    allt nvarchar(max),
    alltmd5 nvarchar(max),
    alltshow nvarchar(max),
    allt5 nvarchar(max),
    zifubao nvarchar(max),
    flist nvarchar(max),
    computercode nvarchar(max),
    myface nvarchar(max),
    myface1 nvarchar(max),
    myfriend nvarchar(max),
    comefrom nvarchar(max),
    phone1 nvarchar(max),
    phone2 nvarchar(max),
    weixin nvarchar(max),
    qq nvarchar(max),
    email nvarchar(max),
    exp int,
    facebook nvarchar(max),
    school nvarchar(max),
    banji nvarchar(max),
    intro nvarchar(max),
    tuijianren nvarchar(max),
    buymoney int,
    gmoney int
);

-- One account per name: two registrations of one name at once give one row, the other gets
-- a unique violation. The plain index of earlier versions gives way to it; rows without a
-- name stay allowed (a unique index admits one NULL only).
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'users_username')
DROP INDEX users_username ON users;

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'users_username_unique')
CREATE UNIQUE INDEX users_username_unique ON users (username) WHERE username IS NOT NULL;

IF OBJECT_ID(N'buylist', N'U') IS NULL
CREATE TABLE buylist (
    username nvarchar(200),
    mantype nvarchar(200),
    stime datetime,
    buynum int,
    puypass nvarchar(255),
    admin nvarchar(255)
);

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'buylist_username_mantype')
CREATE INDEX buylist_username_mantype ON buylist (username, mantype);

IF OBJECT_ID(N'conf', N'U') IS NULL
CREATE TABLE conf (
    ver nvarchar(max),
    adminlist nvarchar(max),
    allonoff int,
    offwhy nvarchar(max),
    offtime nvarchar(max)
);
