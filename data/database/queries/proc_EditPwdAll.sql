update tDirectory set strUName = ?, strPwdKey = ?
