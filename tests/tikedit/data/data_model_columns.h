#pragma once

#include <QStringList>

// The columns of the data model, spelled as the programs write them (the local timu also has
// sid). Schema tests compare every dialect against these lists.
inline const QStringList kTimuColumns = {
    "id",
    "id2",
    "mantype",
    "QUESTION",
    "Qtype",
    "nandu",
    "SA",
    "SB",
    "SC",
    "SD",
    "SE",
    "SF",
    "answer",
    "why0",
    "adder",
    "stime",
    "QJPG",
    "AJPG",
    "BJPG",
    "CJPG",
    "DJPG",
    "EJPG",
    "FJPG",
    "WJPG",
    "ANSWERSELF",
    "a1",
    "a2",
    "a3",
};
inline const QStringList kAlltypeColumns = { "id", "mantype", "username", "stime", "buypass",
    "download", "openok", "buyp", "candownload" };
inline const QStringList kUsersColumns = {
    "username",
    "userpass",
    "timu",
    "stime",
    "allt",
    "alltmd5",
    "alltshow",
    "allt5",
    "zifubao",
    "flist",
    "computercode",
    "myface",
    "myface1",
    "myfriend",
    "comefrom",
    "phone1",
    "phone2",
    "weixin",
    "qq",
    "email",
    "exp",
    "facebook",
    "school",
    "banji",
    "intro",
    "tuijianren",
    "buymoney",
    "gmoney",
};
inline const QStringList kBuylistColumns
    = { "username", "mantype", "stime", "buynum", "puypass", "admin" };
inline const QStringList kConfColumns = { "ver", "adminlist", "allonoff", "offwhy", "offtime" };
