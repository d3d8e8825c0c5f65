update tDirectory set strUserNotes = ?, strUName = ?, strPwdKey = ? where intDirId = ?
