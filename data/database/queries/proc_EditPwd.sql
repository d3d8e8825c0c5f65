update tDirectory set strUName = ?, strPwdKey = ? where intDirId = ?
