update tDirectory set strUName = ?, strPwdKey = ? where bitLogin = 1
