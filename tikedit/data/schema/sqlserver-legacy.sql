-- Tables of the question banks as installations older than us hold them on SQL Server: every
-- text is ntext, every picture image, and timu has an enabled trigger. Our statements must work
-- on it as they stand (ntext refuses "=", GROUP BY, ORDER BY and DISTINCT; image the same; a
-- trigger refuses OUTPUT without INTO). The tests use it with QUELVO_MSSQL_SCHEMA=legacy; the
-- program never creates it. ntext cannot be indexed, so there is no unique index on users.

IF OBJECT_ID(N'timu', N'U') IS NULL
CREATE TABLE timu (
    id int IDENTITY(1,1) PRIMARY KEY,
    id2 int,
    mantype ntext,
    QUESTION ntext,
    Qtype ntext,
    nandu ntext,
    SA ntext,
    SB ntext,
    SC ntext,
    SD ntext,
    SE ntext,
    SF ntext,
    answer ntext,
    why0 ntext,
    adder ntext,
    stime datetime,
    QJPG image,
    AJPG image,
    BJPG image,
    CJPG image,
    DJPG image,
    EJPG image,
    FJPG image,
    WJPG image,
    ANSWERSELF ntext,
    a1 ntext,
    a2 ntext,
    a3 ntext
);

-- CREATE TRIGGER must open its own batch, hence EXEC.
IF OBJECT_ID(N'timu_touched', N'TR') IS NULL
EXEC (N'CREATE TRIGGER timu_touched ON timu AFTER INSERT, UPDATE AS SET NOCOUNT ON');

IF OBJECT_ID(N'alltype', N'U') IS NULL
CREATE TABLE alltype (
    id int IDENTITY(1,1) PRIMARY KEY,
    mantype ntext,
    username ntext,
    stime datetime,
    buypass ntext,
    download int,
    openok ntext,
    buyp int,
    candownload int
);

IF OBJECT_ID(N'users', N'U') IS NULL
CREATE TABLE users (
    username ntext,
    userpass ntext,
    timu ntext,
    stime datetime,
    allt ntext,
    alltmd5 ntext,
    alltshow ntext,
    allt5 ntext,
    zifubao ntext,
    flist ntext,
    computercode ntext,
    myface ntext,
    myface1 ntext,
    myfriend ntext,
    comefrom ntext,
    phone1 ntext,
    phone2 ntext,
    weixin ntext,
    qq ntext,
    email ntext,
    exp int,
    facebook ntext,
    school ntext,
    banji ntext,
    intro ntext,
    tuijianren ntext,
    buymoney int,
    gmoney int
);

IF OBJECT_ID(N'buylist', N'U') IS NULL
CREATE TABLE buylist (
    username ntext,
    mantype ntext,
    stime datetime,
    buynum int,
    puypass ntext,
    admin ntext
);

IF OBJECT_ID(N'conf', N'U') IS NULL
CREATE TABLE conf (
    ver ntext,
    adminlist ntext,
    allonoff int,
    offwhy ntext,
    offtime ntext
);
